// The sample moves: First, Last, Next, Prev, Seek and the two Finds, each
// landing where the sample list expects and keeping the current sample when
// it finds nothing.
#include <string>
#include <string_view>

#include "hostcheck/sample_store_checks.h"
#include "hostcheck/store_probe.h"
#include "hostcheck/test_store.h"

namespace hostcheck {
namespace {

using test_store::kSamples;

// One move's outcome, as the report shows it.
struct Landing {
  // 0 means the move succeeded; any other value counts as a failure, whatever its number.
  std::int32_t answer;
  // The ID of the current sample read after the move, also when the move failed.
  std::string sample;

  // Not the opposite of failed_on: a move that fails but still shifts the current sample satisfies
  // neither, so a check must ask for the outcome it expects.
  bool landed_on(std::string_view id) const { return answer == 0 && sample == id; }
  bool failed_on(std::string_view id) const { return answer != 0 && sample == id; }
  // An empty move name leaves out the name and its blank, for callers such as check_seek that put
  // their own label in front.
  std::string said(std::string_view move) const {
    return (move.empty() ? "" : std::string(move) + " ") + answered(answer) + ", current " + sample;
  }
};

// Pairs each move with a reading of the current sample straight after it, so that a Landing keeps
// its result even when later moves go elsewhere.
class SampleMoves {
 public:
  // Keeps a reference and a bare pointer and owns neither. The checks declare the session before
  // this object, so the session is destroyed after it.
  SampleMoves(const HostFunctions& host, SampleStore* store) : host_(host), store_(store) {}

  Landing first() { return land(host_.FirstSample(store_)); }
  Landing last() { return land(host_.LastSample(store_)); }
  Landing next() { return land(host_.NextSample(store_)); }
  Landing prev() { return land(host_.PrevSample(store_)); }
  // A temporary key lives until this whole expression ends, which covers the host's call; storing
  // the c_str() pointer for later use would leave it dangling.
  Landing seek(std::string_view id) { return land(host_.SeekSample(store_, id_key(id).c_str())); }
  Landing find_id(std::string_view id) {
    return land(host_.FindSampleById(store_, id_key(id).c_str()));
  }
  Landing find_unique(std::uint32_t unique) {
    return land(host_.FindSampleByUnique(store_, unique));
  }

 private:
  // The host's call is the argument, so it has finished before current_sample is read here.
  Landing land(std::int32_t answer) { return {answer, current_sample(host_, store_)}; }

  const HostFunctions& host_;
  SampleStore* store_;
};

// Taking the table's ends as the first and last sample relies on kSamples being kept in the order
// the store lists them.
constexpr std::string_view kFirstId = kSamples.front().id;
constexpr std::string_view kLastId = kSamples.back().id;
// Past every stored ID, between two, and before all of them.
constexpr std::string_view kPastLastId = "2700000000";
// Compared as text this sorts before kPastLastId although it has one digit more, since the second
// character decides: 6 before 7.
constexpr std::string_view kBetweenSecondAndThird = "26000000025";
constexpr std::string_view kBeforeFirstId = "0";

void check_first_last(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "first_last_sample",
                       {"FirstSample", "LastSample", "GetSampleId"});
  if (!session) return;
  SampleMoves moves(host, session.get());
  const Landing first = moves.first();
  const Landing last = moves.last();
  run.report("first_last_sample", first.landed_on(kFirstId) && last.landed_on(kLastId),
             first.said("FirstSample") + "; " + last.said("LastSample"));
}

void check_step(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "sample_step",
                       {"FindSampleByUnique", "NextSample", "PrevSample", "GetSampleId"});
  if (!session) return;
  SampleMoves moves(host, session.get());
  const Landing placed = moves.find_unique(kSamples[2].unique);
  const Landing next = moves.next();
  // NextSample has moved on, so the store is put back on the third sample. Without this,
  // PrevSample would start from the fourth and land on the third instead of the second.
  moves.find_unique(kSamples[2].unique);
  const Landing prev = moves.prev();
  run.report("sample_step",
             placed.landed_on(kSamples[2].id) && next.landed_on(kSamples[3].id) &&
                 prev.landed_on(kSamples[1].id),
             placed.said("FindSampleByUnique") + "; " + next.said("NextSample") + "; " +
                 prev.said("PrevSample"));
}

void check_at_ends(const HostFunctions& host, CheckRun& run) {
  {
    // The block closes this session before the next one opens, and the `if` in place of a return
    // lets the second check run even when this session could not be had.
    StoreSession session(host, run, "next_sample_at_end",
                         {"LastSample", "NextSample", "GetSampleId"});
    if (session) {
      SampleMoves moves(host, session.get());
      // The result of the placing move is not looked at: failed_on also compares the ID, so a
      // wrong starting sample fails the check anyway.
      moves.last();
      const Landing next = moves.next();
      run.report("next_sample_at_end", next.failed_on(kLastId), next.said("NextSample"));
    }
  }
  StoreSession session(host, run, "prev_sample_at_start",
                       {"FirstSample", "PrevSample", "GetSampleId"});
  if (!session) return;
  SampleMoves moves(host, session.get());
  moves.first();
  const Landing prev = moves.prev();
  run.report("prev_sample_at_start", prev.failed_on(kFirstId), prev.said("PrevSample"));
}

// A failed move must not leave the position outside the list. Had NextSample gone past the end,
// the following PrevSample would land on the last sample, not on the one before it.
void check_step_after_failed_move(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "sample_step_after_failed_move",
                       {"FirstSample", "LastSample", "NextSample", "PrevSample", "GetSampleId"});
  if (!session) return;
  SampleMoves moves(host, session.get());
  moves.last();
  const Landing failed_next = moves.next();
  const Landing prev = moves.prev();
  moves.first();
  const Landing failed_prev = moves.prev();
  const Landing next = moves.next();
  // Only the steps after the failed moves decide; the failed moves themselves appear in the text
  // and are judged in check_at_ends. The size minus 2 needs at least two stored samples.
  run.report("sample_step_after_failed_move",
             prev.landed_on(kSamples[kSamples.size() - 2].id) && next.landed_on(kSamples[1].id),
             "at the last, " + failed_next.said("NextSample") + ", then " +
                 prev.said("PrevSample") + "; at the first, " + failed_prev.said("PrevSample") +
                 ", then " + next.said("NextSample"));
}

void check_seek(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "seek_sample_at_or_after",
                       {"FirstSample", "LastSample", "SeekSample", "GetSampleId"});
  if (!session) return;
  SampleMoves moves(host, session.get());
  struct SeekCase {
    std::string_view key;
    std::string_view lands_on;
  };
  // An exact key, a key between two samples and a key before them all: each must land on the first
  // sample whose ID is not smaller than the key.
  constexpr SeekCase kCases[] = {
      {kSamples[2].id, kSamples[2].id},
      {kBetweenSecondAndThird, kSamples[2].id},
      {kBeforeFirstId, kFirstId},
  };
  bool kept = true;
  std::string did;
  for (const SeekCase& seek_case : kCases) {
    // Away from where the seek should land, so that staying put shows.
    moves.last();
    const Landing seek = moves.seek(seek_case.key);
    kept = kept && seek.landed_on(seek_case.lands_on);
    did += (did.empty() ? "key " : "; key ") + std::string(seek_case.key) + ": " + seek.said("");
  }
  run.report("seek_sample_at_or_after", kept, did);
}

// A key past every sample is no failure here: the seek must answer 0 and land on the last sample.
void check_seek_past_end(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "seek_sample_past_end",
                       {"FirstSample", "SeekSample", "GetSampleId"});
  if (!session) return;
  SampleMoves moves(host, session.get());
  // Starts at the other end, so that a seek which does not move cannot pass.
  moves.first();
  const Landing seek = moves.seek(kPastLastId);
  run.report("seek_sample_past_end", seek.landed_on(kLastId),
             "key " + std::string(kPastLastId) + ": " + seek.said("SeekSample"));
}

void check_find(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "find_sample",
                       {"FirstSample", "FindSampleByUnique", "FindSampleById", "GetSampleId"});
  if (!session) return;
  SampleMoves moves(host, session.get());
  // Both finds look for samples other than the first, so a find that answers 0 without moving is
  // caught.
  moves.first();
  const Landing by_unique = moves.find_unique(kSamples[2].unique);
  const Landing by_id = moves.find_id(kSamples[3].id);
  run.report("find_sample", by_unique.landed_on(kSamples[2].id) && by_id.landed_on(kSamples[3].id),
             "unique " + std::to_string(kSamples[2].unique) + ": " +
                 by_unique.said("FindSampleByUnique") + "; ID " + std::string(kSamples[3].id) +
                 ": " + by_id.said("FindSampleById"));
}

void check_find_unknown(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "find_sample_unknown",
                       {"FindSampleByUnique", "FindSampleById", "GetSampleId"});
  if (!session) return;
  SampleMoves moves(host, session.get());
  // Must stay a number that no stored sample uses.
  constexpr std::uint32_t kUnknownUnique = 999;
  const std::string_view kept_id = kSamples[1].id;
  // Places the store on the second sample, which both failed finds must keep. There is no placing
  // in between, so if the first find moves the store, the second may be reported as off too.
  moves.find_unique(kSamples[1].unique);
  const Landing by_unique = moves.find_unique(kUnknownUnique);
  // Between two stored IDs: a find that seeks would land on the next one.
  const Landing by_id = moves.find_id(kBetweenSecondAndThird);
  run.report("find_sample_unknown", by_unique.failed_on(kept_id) && by_id.failed_on(kept_id),
             "at " + std::string(kept_id) + ", unique " + std::to_string(kUnknownUnique) + ": " +
                 by_unique.said("FindSampleByUnique") + "; ID " +
                 std::string(kBetweenSecondAndThird) + ": " + by_id.said("FindSampleById"));
}

}  // namespace

// Every check places the store itself in its own session, so a new check can be added here without
// regard to the ones before it.
void check_sample_moves(const HostFunctions& host, CheckRun& run) {
  check_first_last(host, run);
  check_step(host, run);
  check_at_ends(host, run);
  check_step_after_failed_move(host, run);
  check_seek(host, run);
  check_seek_past_end(host, run);
  check_find(host, run);
  check_find_unknown(host, run);
}

}  // namespace hostcheck
