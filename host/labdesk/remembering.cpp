// The desk's message for a choice that was not remembered.
#include "host/labdesk/remembering.h"

namespace labdesk {
namespace {

constexpr std::size_t kMessageLineWidth = 80;

}  // namespace

std::string not_remembered_message(std::string_view what,
                                   const host::store::SettingsWriteFailure& failure) {
  std::string message = " ";
  message.append(what).append(" chosen, not remembered: ").append(failure.reason).append(" ");
  if (message.size() > kMessageLineWidth) message.resize(kMessageLineWidth);
  return message;
}

}  // namespace labdesk
