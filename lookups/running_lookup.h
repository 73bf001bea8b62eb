// One lookup at a time: the pick list and each lookup keep one state record,
// so a lookup a host callback starts while another runs must not run.
#ifndef LOOKUPS_RUNNING_LOOKUP_H
#define LOOKUPS_RUNNING_LOOKUP_H

namespace lookups {

// Held for the whole of a lookup call. admitted() is false when another
// lookup was running already: the caller returns at once, touching nothing.
class RunningLookup {
 public:
  RunningLookup();
  ~RunningLookup();
  RunningLookup(const RunningLookup&) = delete;
  RunningLookup& operator=(const RunningLookup&) = delete;

  bool admitted() const { return admitted_; }

 private:
  bool admitted_;
};

}  // namespace lookups

#endif
