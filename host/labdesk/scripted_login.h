// The scripted mode's login: --tech CODE, with the password of a technician
// that has one read from standard input (--password-stdin) and checked as the
// login window checks it, throttle included; else the scripted mode would be
// a way around the login. A code no technician has is answered as one with
// a password is, so the answers tell nothing of which codes exist.
#ifndef HOST_LABDESK_SCRIPTED_LOGIN_H
#define HOST_LABDESK_SCRIPTED_LOGIN_H

#include <string>

#include "host/labdesk/options.h"

namespace labdesk {

// "" when the run may go on as options.tech (4 blanks: no technician, where
// the store allows it), else the refusal to print (exit 2). The password is
// read into a wiped buffer.
std::string scripted_login(const Options& options);

}  // namespace labdesk

#endif
