#include "handles.h"

namespace ocisim {

Handle* Registry::find_any(const void* pointer) const {
    const auto it = handles_.find(pointer);
    return it == handles_.end() ? nullptr : it->second.get();
}

bool Registry::remove(const void* pointer) {
    return handles_.erase(pointer) == 1;
}

const char* handle_type_name(oci::ub4 type) {
    switch (type) {
        case oci::OCI_HTYPE_ENV:
            return "ENV";
        case oci::OCI_HTYPE_ERROR:
            return "ERROR";
        case oci::OCI_HTYPE_SVCCTX:
            return "SVCCTX";
        case oci::OCI_HTYPE_STMT:
            return "STMT";
        case oci::OCI_HTYPE_BIND:
            return "BIND";
        case oci::OCI_HTYPE_DEFINE:
            return "DEFINE";
        case oci::OCI_HTYPE_DESCRIBE:
            return "DESCRIBE";
        case oci::OCI_HTYPE_SERVER:
            return "SERVER";
        case oci::OCI_HTYPE_SESSION:
            return "SESSION";
        default:
            return "?";
    }
}

}  // namespace ocisim
