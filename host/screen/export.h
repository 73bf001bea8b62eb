// Visibility of what this library shows to its users. The project builds
// everything hidden; the C interface and the host-side C++ API are opened here.
#ifndef HOST_SCREEN_EXPORT_H
#define HOST_SCREEN_EXPORT_H

#define LABHOST_SCREEN_API __attribute__((visibility("default")))

#endif
