#include "engine/async/detail/Resumer.h"

#include "engine/async/MainThread.h"

namespace engine::async::detail {

Resumer::~Resumer() {
    // An owned frame whose wake-up is dropped unused can never run again: free it.
    if (m_ownsFrame && !m_finished.exchange(true, std::memory_order_acq_rel)) m_handle.destroy();
}

void Resumer::Resume() {
    if (m_finished.exchange(true, std::memory_order_acq_rel)) return;
    m_resume(m_handle);
}

void ResumeOnMainThread(std::shared_ptr<Resumer> resumer) {
    if (MainThread::IsCurrent()) {
        resumer->Resume();
    } else {
        MainThread::Post([resumer = std::move(resumer)] { resumer->Resume(); });
    }
}

}  // namespace engine::async::detail
