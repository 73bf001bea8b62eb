// The pick list under fuzzed keys, over a source that refuses, shrinks and
// grows, on a screen that refuses calls: documented results only, a chosen id
// the source delivered with its line, nothing left open.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "common/allocation.h"
#include "host/screen/screen_control.h"
#include "picklist/pick_list.h"
#include "picklist/run_state.h"
#include "require.h"
#include "screen_testing/screen_hooks.h"

namespace {

using fuzz::require;

// Plays a record source and a faulty screen against RunPickList, then checks the result against
// what the source handed out. The callbacks and the entry point share the global `source`, since
// the callbacks get no context of their own. Each request reaches navigate, which first lets one
// script step change the records and then answers through deliver, the one place that writes the
// id and the line. The entry point must clear the shared state before reading the input and take
// the hooks out again after the run.
constexpr std::array<TsKey, 16> kKeys = {
    TS_KEY_ENTER,  TS_KEY_SELECT2, TS_KEY_ESCAPE, TS_KEY_UP,     TS_KEY_DOWN,  TS_KEY_PGUP,
    TS_KEY_PGDN,   TS_KEY_HOME,    TS_KEY_END,    TS_KEY_LEFT,   TS_KEY_RIGHT, TS_KEY_BACKSPACE,
    TS_KEY_INSERT, TS_KEY_DELETE,  TS_KEY_TAB,    TS_KEY_BACKTAB};

// The source this target plays: records by id, changed between requests as
// its script says.
struct Source {
  std::vector<uint32_t> ids;
  std::size_t start = 0;  // the first request's record
  bool started = false;
  uint32_t next_id = 1;
  std::string script;  // one step per request, then none
  std::size_t step = 0;
  // Keeps an id marked after its record is removed, so a choice made from a row already on screen
  // still counts as delivered.
  std::vector<bool> delivered;  // by id
  uint32_t id_variable = 0;
  char* line_buffer = nullptr;
  std::size_t data_width = 0;
  // Screen calls and allocations refused: the nth call, or every call from it.
  int screen_fault_at = 0;
  bool screen_fault_persists = false;
  int screen_calls = 0;
  bool fail_row_ids = false;
};
Source source;

// Each record's line: its id, then letters that differ from record to record.
std::string line_of(uint32_t id, std::size_t width) {
  // Depends on nothing but id and width, so the line can be rebuilt after the run. Id 12 at width
  // 6 gives "12:ghi", as 12 * 7 % 26 is 6; at width 2 it is cut to "12".
  std::string line = std::to_string(id) + ":";
  for (std::size_t k = 0; line.size() < width; ++k) {
    line.push_back(static_cast<char>('a' + (id * 7 + k) % 26));
  }
  return line.substr(0, width);
}

bool delivered(uint32_t id) {
  return id < source.delivered.size() && source.delivered[id];
}

int32_t deliver(std::size_t index) {
  // Past the end, the id and the line buffer stay as they were.
  if (index >= source.ids.size()) return 0;
  source.id_variable = source.ids[index];
  // Ids in the list are below next_id, so this size has room for the one being marked.
  if (source.delivered.size() <= source.id_variable) source.delivered.resize(source.next_id);
  source.delivered[source.id_variable] = true;
  const std::string line = line_of(source.id_variable, source.data_width);
  std::memcpy(source.line_buffer, line.data(), line.size());
  return 1;
}

// Returns false when this request is refused.
bool run_script_step() {
  if (source.step >= source.script.size()) return true;
  const auto op = static_cast<uint8_t>(source.script[source.step++]);
  // The low three bits pick the action and the upper five a position, the end included. With three
  // records, 0x2D is action 5 at 5 % 4 = 1 and removes the second record; a position of 3 would
  // remove nothing.
  const std::size_t where = source.ids.empty() ? 0 : (op >> 3) % (source.ids.size() + 1);
  switch (op & 7) {
    case 4:
      return false;
    case 5:
      if (where < source.ids.size())
        source.ids.erase(source.ids.begin() + static_cast<std::ptrdiff_t>(where));
      break;
    case 6:
      source.ids.insert(
          source.ids.begin() + static_cast<std::ptrdiff_t>(std::min(where, source.ids.size())),
          source.next_id++);
      break;
    case 7:
      source.ids.resize(std::min(where, source.ids.size()));
      break;
    default:
      break;
  }
  return true;
}

int32_t navigate(uint32_t op) {
  require(op <= picklist::NAV_LAST, "a request outside the protocol");
  // A refused first request still uses up the chance to begin at `start`; a later first or last
  // request goes to the list's real ends.
  const bool first_request = !source.started;
  source.started = true;
  if (op == picklist::NAV_NEXT || op == picklist::NAV_PREV) {
    // Checked before the script step, which may remove that very record. Ids begin at 1, so the
    // initial 0 never passes.
    require(delivered(source.id_variable), "a request from a record never delivered");
  }
  if (!run_script_step()) return 0;
  const std::size_t last = source.ids.empty() ? 0 : source.ids.size() - 1;
  switch (op) {
    case picklist::NAV_FIRST:
      return deliver(first_request ? source.start : 0);
    case picklist::NAV_LAST:
      return deliver(first_request ? source.start : last);
    default: {
      // Looked up by id each time, since script steps shift positions. If the current record is
      // gone, both directions answer 0.
      const auto found = std::find(source.ids.begin(), source.ids.end(), source.id_variable);
      if (found == source.ids.end()) return 0;
      const auto index = static_cast<std::size_t>(found - source.ids.begin());
      if (op == picklist::NAV_PREV) return index == 0 ? 0 : deliver(index - 1);
      return deliver(index + 1);
    }
  }
}

bool observe_screen_call(const char* /*operation*/) {
  ++source.screen_calls;
  // Calls count from 1, so a fault at 0 means none. With 3, the third call alone is refused, or
  // the third and all later ones when the fault persists.
  return source.screen_fault_at != 0 &&
         (source.screen_calls == source.screen_fault_at ||
          (source.screen_fault_persists && source.screen_calls > source.screen_fault_at));
}

bool observe_allocation(const char* /*what*/) {
  return source.fail_row_ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  require(host::screen::reset(), "the screen could not be reset");
  picklist::run_state() = {};
  // Must come before the layout is read, because the widths are added up in data_width.
  source = {};
  host::screen::HeadlessDriver& screen =
      host::screen::use_headless(5 + in.byte() % 30, 20 + in.byte() % 100);

  picklist::PickListLayout layout;
  layout.colour1 = in.byte();
  layout.colour2 = in.byte();
  layout.colour3 = in.byte();
  layout.colour4 = in.byte();
  layout.row = static_cast<int32_t>(in.byte() % 40) - 4;
  layout.column = static_cast<int32_t>(in.byte() % 100) - 4;
  layout.rows = static_cast<int32_t>(in.byte() % 34) - 2;
  layout.segment_count = static_cast<int32_t>(in.byte() % 20) - 2;
  // Widths small enough that no picture is cut: the data width is their sum.
  for (int32_t s = 0; s < picklist::kMaxSegments; ++s) {
    // Widths run from -3 to 30. Odd-numbered segments within the count hold data and negative
    // widths add nothing: 5, 10, 2, -1 with a count of 4 give a data width of 10.
    layout.segment_widths[s] = static_cast<int32_t>(in.byte() % 34) - 3;
    if (s % 2 == 1 && s < layout.segment_count) {
      source.data_width += static_cast<std::size_t>(std::max(layout.segment_widths[s], 0));
    }
  }
  const uint8_t shape = in.byte();
  // Read even when the layout gets no title, so the bytes after it keep their meaning. The string
  // must outlive the run, as the layout holds only its pointer.
  const std::string title = in.bytes(in.byte() % 12);
  layout.title = (shape & 1) != 0 ? title.c_str() : nullptr;
  const bool backward_first = (shape & 2) != 0;
  // Needs the top six bits all set, so just 4 of 256 shapes do this; those shapes also plan a
  // screen fault.
  source.fail_row_ids = (shape & 0xFC) == 0xFC;
  if ((shape & 4) != 0) {
    source.screen_fault_at = 1 + in.byte();
    source.screen_fault_persists = in.flag();
  }

  const std::size_t records = in.byte() % 70;
  for (std::size_t r = 0; r < records; ++r) source.ids.push_back(source.next_id++);
  source.start = in.byte() % (records + 2);  // past the end now and then
  source.script = in.bytes(in.byte());
  const std::size_t key_count = in.byte() % 64;
  // Stops with the input, since an exhausted reader's zeros would queue Enter again and again.
  for (std::size_t k = 0; k < key_count && !in.empty(); ++k) {
    const uint8_t pick = in.byte();
    if (pick >= 0xF0) {
      screen.push_key(in.u16());
    } else if (pick >= 0xE8) {
      screen.push_resize(1 + in.byte() % 40, 1 + in.byte() % 120);
    } else {
      screen.push_key(kKeys[pick % kKeys.size()]);
    }
  }

  // Exactly the data width, with no room for a terminator, so that ASan sees a write past the
  // line.
  auto line_buffer = std::make_unique<char[]>(source.data_width);
  source.line_buffer = line_buffer.get();
  // Installed only now, so the fault's count starts with the run's own screen calls.
  host::screen::set_call_observer(observe_screen_call);
  common::set_allocation_fault_hook(observe_allocation);
  const int32_t result = picklist::RunPickList(navigate, &source.id_variable, line_buffer.get(),
                                               &layout, backward_first ? 1 : 0);
  common::set_allocation_fault_hook(nullptr);
  host::screen::set_call_observer(nullptr);

  require(result >= picklist::kLeftWithoutChoice && result <= picklist::kEmptyList,
          "result outside the documented codes");
  if (result == picklist::kChosen) {
    require(delivered(source.id_variable), "the chosen id was never delivered");
    // Catches an id and a line that come from different records, for instance after a request that
    // was refused.
    require(std::string(line_buffer.get(), source.data_width) ==
                line_of(source.id_variable, source.data_width),
            "the chosen line is not the chosen record's");
  }
  if (result == picklist::kNoIdArray || result == picklist::kNoMenu ||
      result == picklist::kNoWindow) {
    require(!source.started, "the source was asked by a run that could not start");
  }
  // The first delivery makes this vector non-empty and nothing shrinks it during the run, so empty
  // means no record was handed over.
  require(result != picklist::kEmptyList || source.delivered.empty(),
          "an empty list after a delivered record");
  require(host::screen::open_window_count() == 0, "a window outlived the run");
  require(host::screen::live_menu_count() == 0, "a menu outlived the run");
  // Freed now, so that each run frees what it allocated.
  host::screen::reset();
  picklist::run_state() = {};
  // Also drops the pointer to the line buffer, which is freed on return.
  source = {};
  return 0;
}
