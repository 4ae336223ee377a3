// Keeps a caller's pending Java exception out of the way of our own JNI calls.
#pragma once

#include <jni.h>

namespace ccx {

/// On construction takes a pending exception aside (JNI forbids most calls while one is pending);
/// on destruction drops any exception our own calls raised and raises the caller's again, so a
/// helper neither swallows the caller's exception nor leaves one of its own behind.
class CCxJniExceptionKeeper {
  public:
    explicit CCxJniExceptionKeeper(JNIEnv* env) : env_(env) {
        if (env_ != nullptr && env_->ExceptionCheck()) {
            saved_ = env_->ExceptionOccurred();
            env_->ExceptionClear();
        }
    }
    ~CCxJniExceptionKeeper() {
        if (env_ == nullptr) return;
        if (env_->ExceptionCheck()) env_->ExceptionClear();
        if (saved_ != nullptr) {
            env_->Throw(saved_);
            env_->DeleteLocalRef(saved_);
        }
    }
    CCxJniExceptionKeeper(const CCxJniExceptionKeeper&) = delete;
    CCxJniExceptionKeeper& operator=(const CCxJniExceptionKeeper&) = delete;

    /// True (and the exception dropped) when one of our own calls raised an exception.
    bool failed() {
        if (!env_->ExceptionCheck()) return false;
        env_->ExceptionClear();
        return true;
    }

  private:
    JNIEnv* env_;
    jthrowable saved_ = nullptr;
};

}  // namespace ccx
