// Runs work on a thread of its own that has given up the power to read and write
// files whatever their permission bits, which root holds: the tests may run as
// root. Capabilities belong to a thread, so the rest of the process keeps them.
#pragma once

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace cadenzio::testing {

template <class Action>
void withoutOverridingPermissions(Action action) {
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
        data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
        action();
    }).join();
}

} // namespace cadenzio::testing
