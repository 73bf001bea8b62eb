// The seam every C function of the screen reports its call to, by name,
// before it acts. The shipped library's seam lets every call go on; a
// test-only build of the screen links one that a test can make fail.
#ifndef HOST_SCREEN_CALL_SEAM_H
#define HOST_SCREEN_CALL_SEAM_H

namespace host::screen {

// True when the call is to fail: ts_menu_new and ts_window_new answer null
// (the latter releasing the menu), ts_menu_append answers non-zero (breaking
// the menu) and ts_window_limit_lines leaves every line visible; other calls
// go on as usual.
bool observe_call(const char* operation);

}  // namespace host::screen

#endif
