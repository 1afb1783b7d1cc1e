#include "dialog/toolkit/busy_spell.h"

#include "dialog/toolkit/held_input.h"
#include "win/thread_slot.h"

#include <utility>
#include <vector>

namespace {
// The outermost spell of each thread, while one runs.
ThreadSlot outermostSpell;
} // namespace

BusySpell *BusySpell::Outermost() noexcept { return static_cast<BusySpell *>(outermostSpell.Value()); }

BusySpell::BusySpell() : outermost_(Outermost()) {
  if (outermost_ == nullptr) {
    retrievalHook_ = HeldInput::StartHolding();
    try {
      outermostSpell.Set(this);
    } catch (...) {
      HeldInput::StopHolding(retrievalHook_);
      throw;
    }
    outermost_ = this;
  }
  ++outermost_->depth_;
}

BusySpell::~BusySpell() {
  if (--outermost_->depth_ > 0)
    return;
  outermostSpell.Replace(nullptr);
  HeldInput::StopHolding(retrievalHook_);
  // Each action may start a spell of its own, which runs what it adds when it is over.
  const std::vector<std::function<void()>> actions = std::exchange(whenOver_, {});
  for (const std::function<void()> &action : actions)
    action();
}

bool BusySpell::Running() noexcept { return Outermost() != nullptr; }

void BusySpell::LookAtQueue() {
  // A look at sent messages alone: it counts as the thread taking messages, and input and posted
  // messages stay where they are.
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  if (const BusySpell *spell = Outermost(); spell != nullptr && spell->abandoned_)
    throw WorkAbandoned();
}

void BusySpell::Abandon() noexcept {
  if (BusySpell *spell = Outermost())
    spell->abandoned_ = true;
}

void BusySpell::WhenOver(std::function<void()> action) {
  BusySpell *spell = Outermost();
  if (spell == nullptr) {
    action();
    return;
  }
  spell->whenOver_.push_back(std::move(action));
}
