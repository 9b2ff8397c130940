#pragma once

#include <QByteArray>
#include <optional>

namespace desktop {

// path with every symbolic link on it replaced by what it names, each link
// followed only when it belongs to this user, to root, or to the owner of the
// folder that holds it (the rule the kernel's protected_symlinks applies in
// sticky world-writable folders). Elsewhere in a folder others may write, a link
// of theirs would have a save rewrite some other file of this user's. nullopt
// when a link is refused, cannot be read, or more than 40 are met. Nothing
// needs to exist beyond the last folder that does.
std::optional<QByteArray> TrustedPath(const QByteArray& path);

}  // namespace desktop
