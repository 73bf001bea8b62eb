// ConCheckError's one writer: every failure text of the module has the form
// "Operation(): reason".
#ifndef CONCHECK_ERROR_TEXT_H
#define CONCHECK_ERROR_TEXT_H

namespace concheck {

void clear_error();

// Replaces the error text with "operation(): " and the printf-formatted
// reason, cut to the buffer and always terminated.
void write_error(const char* operation, const char* reason_format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace concheck

#endif
