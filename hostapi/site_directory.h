/* The host's site directory: the sites a host works for, each with a type
 * code and a flag word. All operations answer 0 for success. */
#ifndef HOSTAPI_SITE_DIRECTORY_H
#define HOSTAPI_SITE_DIRECTORY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SiteDirectory SiteDirectory;

enum {
  SITE_TYPE_BY_TECHNICIAN = 7,         /* the technician's own right decides */
  SITE_CONFIDENTIAL_RIGHT = 0x8000000, /* flag word: may see confidential procedures */
  SITE_TYPE_AREA = 4,                  /* bytes reserved for the type code; the first is it */
  SITE_TYPE_DETAIL_AREA = 232          /* bytes of GetSiteType's second area */
};

/* 0: a usable handle was written. */
int32_t OpenSiteDirectory(SiteDirectory** handle);
int32_t CloseSiteDirectory(SiteDirectory* sites);
/* 0: the site exists and is now current. */
int32_t FindSite(SiteDirectory* sites, uint32_t sites_unique);
/* Writes the current site's type code (a signed byte) into the first byte of
 * `type_code`, and the site's details into `detail`. */
int32_t GetSiteType(SiteDirectory* sites, void* type_code, void* detail);
int32_t GetSiteFlags(SiteDirectory* sites, uint32_t* flags);

/* What the lookups rely on, one promise a row, as in sample_store.h. */
#define SITE_DIRECTORY_CONTRACT(PROMISE)                                                        \
  PROMISE(site_directory_open, "OpenSiteDirectory", "with a handle to fill",                    \
          "0 and a non-null handle", "every site check fails")                                  \
  PROMISE(find_site_unknown, "FindSite", "for a site the directory lacks", "a non-zero answer", \
          "an unknown site is given some other site's rights")                                  \
  PROMISE(site_type_first_byte, "GetSiteType", "on sites of types 7 and 1",                     \
          "0, each type code in the first byte",                                                \
          "the technician's own right is asked at the wrong sites")                             \
  PROMISE(site_detail_bounds, "GetSiteType", "on a site",                                       \
          "the detail area not written past its 232 bytes", "the lookup's stack is overrun")    \
  PROMISE(site_flags_right, "GetSiteFlags", "on a site with the right and one without",         \
          "0; 0x8000000 set on the first only",                                                 \
          "confidential results are shown at the wrong sites, or hidden")

#ifdef __cplusplus
}
#endif

#endif
