// Cases whose meaning depends on file permissions (a read-only file or
// folder, a store whose damaged copy cannot be kept), which do not bind
// root. Their fixtures are named *PermissionsTest: as a normal user they run
// with the rest; as root they are skipped in their own program and the test
// `unprivileged` (tests/unprivileged_test.sh) runs them once more as the
// unprivileged user of scripts/unprivileged.sh, so CI, which runs as root,
// tests those paths too.
#pragma once

#include <unistd.h>

inline bool PermissionsBind() { return geteuid() != 0; }

// The reason a case gives for skipping as root.
inline constexpr const char* PermissionsSkip =
    "permissions do not bind root: the test `unprivileged` runs this case as a normal user";
