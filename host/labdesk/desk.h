// The interactive desk: the form's keys, each field's lookup with what was
// typed in it, and the chosen record's ID, name and date filled into the form.
#ifndef HOST_LABDESK_DESK_H
#define HOST_LABDESK_DESK_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/labdesk/desk_id_format.h"
#include "host/labdesk/desk_screen.h"
#include "host/labdesk/host_records.h"
#include "host/labdesk/library_loader.h"
#include "host/labdesk/lookup_kinds.h"
#include "host/labdesk/options.h"
#include "host/labdesk/record_details.h"
#include "host/labdesk/remembering.h"

namespace labdesk {

class Desk {
 public:
  // The screen must be drawn and the records must name its message window;
  // the store must be configured (the ID fields take what its formats ask).
  Desk(DeskScreen& screen, const LookupFunctions& functions, const HostRecords& records);

  // Runs the form until F10, or until the input ends.
  void run();
  // The lookup `options` names (--open), with its arguments, and what it
  // chose taken into the form as its field's key would take it.
  void open(const Options& options);

 private:
  void on_key(TsKey key);
  // The lookup of the current field's kind, with what was typed there;
  // `list` asks for the list even when the typed ID is found as it stands.
  void look_up(bool list);
  // The patient sample lookup in `mode`, from its own field only.
  void patient_samples(std::int32_t mode);
  std::uint32_t sample_selector() const;
  void toggle_marked();

  // Runs `kind`'s lookup (one that takes a patient: the form's, of which
  // there must be one) and takes what it chose into the form.
  void run_lookup(const LookupKindRow& kind, LookupArguments arguments);
  // The chosen record into the form, as the kind's choice goes; answers the
  // message that names it, or says why nothing was chosen.
  std::string take_chosen(const LookupKindRow& kind, const LookupArguments& arguments,
                          std::uint32_t chosen);
  // Calls `lookup` with the pick list's keys on the help line.
  std::uint32_t call_lookup(std::string_view help, const std::function<std::uint32_t()>& lookup);
  // A lookup's window has closed: redraw, and say `message` unless the
  // lookup left a message of its own. A choice the store could not remember
  // (`check`, taken before the lookup) is said so above all; `what` names it.
  void after_lookup(std::uint32_t chosen, const std::string& what, const RememberingCheck& check,
                    const std::string& message);
  // A sample or patient lookup's answer: the chosen record taken (as
  // below), or why nothing was chosen, from what was typed (a PID's only: a
  // typed name tells the store nothing).
  std::string sample_outcome(std::uint32_t sample, std::string_view typed, bool marked_offered);
  std::string patient_outcome(std::uint32_t patient, std::optional<std::string_view> typed_pid);
  // The chosen record into the form; answer the message that names it.
  std::string take_sample(std::uint32_t sample);
  std::string take_patient(std::uint32_t patient);
  std::string take_patient_sample(std::uint32_t sample);
  std::string take_visit(std::uint32_t visit);
  void show_patient();
  void show_marked();

  DeskScreen& screen_;
  const LookupFunctions& functions_;
  const HostRecords& records_;
  DeskIdFormats id_formats_;
  std::optional<PatientDetails> patient_;
  bool include_marked_ = true;
};

}  // namespace labdesk

#endif
