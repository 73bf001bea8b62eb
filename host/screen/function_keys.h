// Key codes for the function keys, which the key table of the text-screen
// interface leaves out: PC scan codes in the high byte, as its other keys.
// Host programs bind them; the lookups never see a meaning in them.
#ifndef HOST_SCREEN_FUNCTION_KEYS_H
#define HOST_SCREEN_FUNCTION_KEYS_H

#include "hostapi/text_screen.h"

namespace host::screen {

inline constexpr TsKey kKeyF1 = 0x3B00;
inline constexpr TsKey kKeyF2 = 0x3C00;
inline constexpr TsKey kKeyF3 = 0x3D00;
inline constexpr TsKey kKeyF4 = 0x3E00;
inline constexpr TsKey kKeyF5 = 0x3F00;
inline constexpr TsKey kKeyF6 = 0x4000;
inline constexpr TsKey kKeyF7 = 0x4100;
inline constexpr TsKey kKeyF8 = 0x4200;
// F9 is the second selection key (TS_KEY_SELECT2) on a terminal.
inline constexpr TsKey kKeyF10 = 0x4400;

}  // namespace host::screen

#endif
