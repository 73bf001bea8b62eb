// The fields of the desk's form, each the field of one lookup kind
// (lookup_kinds.h), in the order Tab visits them and the form shows them.
#ifndef HOST_LABDESK_DESK_FIELDS_H
#define HOST_LABDESK_DESK_FIELDS_H

namespace labdesk {

enum DeskField : int {
  kSampleField,
  kPidField,
  kNameField,
  kPatientSampleField,
  kVisitField,
  kDeskFieldCount,
};

// The columns of a field that holds an ID.
inline constexpr int kDeskIdWidth = 20;

}  // namespace labdesk

#endif
