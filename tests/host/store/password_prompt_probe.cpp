// password_prompt_probe BREAK TYPED: asks for a password on its standard
// input, a terminal, as labstore passwd does, with the system calls BREAK
// names made to fail first by a seccomp filter, as a terminal or a
// process that will not play along would:
//   none              nothing fails
//   settings-refused  setting the terminal's modes fails (EIO)
//   settings-ignored  setting them says yes and changes nothing
//   handlers-refused  setting a signal's handler fails (EINVAL)
// Exit 0: it read TYPED; 1: it read another line; 2: it read nothing,
// and says why ("refused: ..."); 3: the filter could not be set (no
// seccomp here). A process of its own:
// the filter stays for its life.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "labhost/password_input.h"

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "password_prompt_probe: no seccomp architecture for this machine"
#endif

sock_filter statement(unsigned code, std::uint32_t value) {
  return {static_cast<std::uint16_t>(code), 0, 0, value};
}
sock_filter jump(unsigned code, std::uint32_t value, std::uint8_t if_true, std::uint8_t if_false) {
  return {static_cast<std::uint16_t>(code), if_true, if_false, value};
}

// Makes the system call `number`, with its second argument (the low half)
// from `lowest` to `highest`, answer -`error` (0: success, doing nothing).
bool fail_calls(long number, std::uint32_t lowest, std::uint32_t highest, std::uint32_t error) {
  constexpr unsigned kLoad = BPF_LD | BPF_W | BPF_ABS;
  std::array<sock_filter, 9> program = {
      statement(kLoad, offsetof(seccomp_data, arch)),
      jump(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 0, 6),
      statement(kLoad, offsetof(seccomp_data, nr)),
      jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 4),
      statement(kLoad, offsetof(seccomp_data, args) + sizeof(std::uint64_t)),
      jump(BPF_JMP | BPF_JGE | BPF_K, lowest, 0, 2),
      jump(BPF_JMP | BPF_JGT | BPF_K, highest, 1, 0),
      statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)),
      statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

bool break_calls(std::string_view what) {
  if (what == "none") return true;
  if (what == "settings-refused") return fail_calls(SYS_ioctl, TCSETS, TCSETSF, EIO);
  if (what == "settings-ignored") return fail_calls(SYS_ioctl, TCSETS, TCSETSF, 0);
  if (what == "handlers-refused") return fail_calls(SYS_rt_sigaction, 0, 0xffffffffu, EINVAL);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || !break_calls(argv[1])) return 3;
  host::store::SecretText line;
  std::string refusal;
  if (host::store::ask_on_terminal(STDIN_FILENO, "Password: ", line, refusal) !=
      host::store::LineRead::kLine) {
    // As labstore passwd says it, on the terminal.
    const std::string said = "refused: " + refusal + "\n";
    if (write(STDERR_FILENO, said.data(), said.size()) < 0) return 2;
    return 2;
  }
  return line.view() == std::string_view(argv[2]) ? 0 : 1;
}
