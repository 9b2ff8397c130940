#pragma once

// What libocisim.so offers its tests beyond the OCI entry points.
//
// OCISIM_STATE names the JSON account store, read when an environment is
// made and written back (temporary file, then rename) after every change.
// OCISIM_LOG, when set, names a file that gets one line per OCI call:
//
//   <function> <key>=<value> ... -> <status>[ ORA-<nnnnn>]
//
// Handles appear by type (ENV, ERROR, SVCCTX, STMT, SERVER, SESSION; "null"
// for a null pointer, "invalid" for one the library never handed out), modes
// by their OCI names, texts in double quotes with \\, \", \n and \r escaped.
// Passwords, and the password in an "identified by" clause, appear as ***.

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
