#pragma once

#include "core/TextFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

// While it lives, every output text file made writes to /dev/full, which
// answers each write with "no space left on device".
class FullDisk {
public:
    FullDisk() {
        Globals::SetOutputFileHookForTests([](int fd) {
            const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            ASSERT_GE(full, 0);
            ASSERT_EQ(::dup2(full, fd), fd);
            ::close(full);
        });
    }
    ~FullDisk() { Globals::SetOutputFileHookForTests({}); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

}  // namespace testsupport
