/* A host whose libraries are all there but hold nothing: the sample store,
 * the catalogue and the site directory refuse to open (stub_store.c), the
 * screen makes no window (stub_screen.c). What a host developer links
 * first, to see the library load and answer. */
#ifndef STUB_HOST_H
#define STUB_HOST_H

#ifdef __cplusplus
extern "C" {
#endif

/* How often the library asked to open each of the host's handles. */
struct StubHostOpens {
  int sample_store;
  int proc_catalog;
  int site_directory;
};
const struct StubHostOpens* stub_host_opens(void);

#ifdef __cplusplus
}
#endif

#endif
