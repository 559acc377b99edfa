#pragma once
// A file the reader may not read, as another user's file copied from an
// older machine is: an administrator's process reads any file, so a test
// gives up that right for a while (the calling thread only). Without the
// right to give up (an ordinary user) nothing changes, and the file's
// permissions alone keep it unread.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TestSupport {

class ScopedNoReadOverride {
 public:
  ScopedNoReadOverride() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    lowered_ = syscall(SYS_capget, &header_, saved_) == 0;
    if (!lowered_) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~ScopedNoReadOverride() {
    if (lowered_) (void)syscall(SYS_capset, &header_, saved_);
  }
  ScopedNoReadOverride(const ScopedNoReadOverride&) = delete;
  ScopedNoReadOverride& operator=(const ScopedNoReadOverride&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool lowered_ = false;
};

}  // namespace TestSupport
