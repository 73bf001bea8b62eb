// Visibility of what the stand-in host store shows its users: the host
// library C interface and the host-side C++ set-up.
#ifndef LABHOST_STORE_EXPORT_H
#define LABHOST_STORE_EXPORT_H

#define LABHOST_STORE_API __attribute__((visibility("default")))

#endif
