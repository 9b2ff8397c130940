#pragma once

// What libocisim.so offers its tests beyond the OCI entry points.
//
// OCISIM_STATE names the JSON account store, read when an environment is
// made and written back (temporary file, then rename) after every change.
// A change that cannot be written back fails, and is not kept: ORA-00604
// with the reason, or ORA-29275 for a text that is not UTF-8.
// OCISIM_LOG, when set, names a file that gets one line per OCI call:
//
//   <function> <key>=<value> ... -> <status>[ ORA-<nnnnn>]
//
// Handles appear by type (ENV, ERROR, SVCCTX, STMT, SERVER, SESSION; "null"
// for a null pointer, "invalid" for one the library never handed out), modes
// by their OCI names, texts in double quotes with \\, \", \n and \r escaped.
// Passwords, and the password in an "identified by" clause, appear as ***;
// the literal of "identified by values" and the certificate or directory
// name of "identified externally/globally as" only as their length, for
// instance '<62 bytes>'. The file is created readable by its owner alone.
//
// Character sets: the databases store UTF-8. An environment from
// OCIEnvNlsCreate with charset 873 (AL32UTF8) or 871 (UTF8) passes texts as
// they are; one with charset 0, or from OCIEnvInit or OCIEnvCreate, takes
// its set from NLS_LANG (the part after the full stop), US7ASCII when unset.
// Every other set is taken as US7ASCII: each byte from 0x80 up of a text the
// client is given (alias, user name, password, statement) arrives as '?',
// and each letter beyond ASCII in an error text comes back as one '?'.
//
// Error texts end in a line feed, as a real client's do; with
// "error_help_lines" set in the state, a second line names the error's help
// page, as clients from 23ai on add it.
//
// Error records: every call made with an error handle clears its record
// first, so OCIErrorGet reads what the last such call left, and nothing
// after a success. Calls without an error handle report on the environment
// (OCIHandleAlloc) or nowhere.
//
// Faults: a fault's skips and firings are both written back as they are
// spent; a fault whose "times" is 0 or less never fires. A fault with status
// OCI_SUCCESS_WITH_INFO on a call that fails by itself gives the call's own
// error. Without OCISIM_STATE the store is empty, and stderr says once how to
// name one; a store that cannot be read makes environment creation fail with
// OCI_ERROR and a line on stderr.

#define OCISIM_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Handles allocated and not yet freed, environments included, process-wide.
OCISIM_EXPORT int ocisim_live_handles(void);

// Writes the verifier of `password` with the 10-byte `salt10` into `out`:
// "S:", 40 hex digits of SHA-1(password || salt), 20 hex digits of the salt,
// upper case, NUL-terminated. Returns 0, or -1 when out_size is below 63 or
// an argument is null.
OCISIM_EXPORT int ocisim_make_verifier(const char* password, const unsigned char* salt10, char* out,
                                       unsigned out_size);

#ifdef __cplusplus
}
#endif
