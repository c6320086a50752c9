/*
 * Turns each request for a screen change into a routine that waits, looks at the screen again and
 * then shows or hides it. Requests made before the manager is first shown are queued and started
 * together by onShow; later ones start at once.
 */
#include "core/PanelManager.h"

#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void PanelManager::ChangeState(Panels panel, bool state, float delay) {
  // Only onShow empties the queue, and only once, so nothing may be queued after the first show.
  if (!isActiveAndEnabled() && !shownOnce) {
    early.push_back(Request{panel, state, delay});
    return;
  }
  startRoutine(_ChangeState(FindPanel(panel), state, delay, panel));
}

void PanelManager::onShow() {
  if (shownOnce) return;
  shownOnce = true;
  // Moved out first: a change may lead to more requests.
  std::vector<Request> requests;
  requests.swap(early);
  // The delays count from here, not from the time of the request.
  for (const Request& r : requests) startRoutine(_ChangeState(FindPanel(r.panel), r.state, r.delay, r.panel));
}

fb::Ref<fb::SceneObject> PanelManager::FindPanel(Panels panel) const {
  switch (panel) {
    case Panels::HomePanel:
      return homePanel;
    case Panels::HUDPanel:
      return hudPanel;
    case Panels::LevelCompletePanel:
      return levelCompletePanel;
    case Panels::GameOverPanel:
      return gameOverPanel;
    case Panels::ChestPanel:
      return chestPanel;
  }
  return {};
}

fb::Routine PanelManager::_ChangeState(fb::Ref<fb::SceneObject> panel, bool state, float delay, Panels which) {
  co_await fb::Wait{static_cast<double>(delay)};
  fb::SceneObject* target = panel.get();
  // Judged after the wait: of two equal requests for one screen, the later finds it done and
  // writes no trace line.
  if (!target || target->activeSelf() == state) co_return;
  // Traced first, so that what the panel does when shown follows its line in the trace.
  engine().trace().event("panel", {{"panel", PanelsName(which)}, {"shown", state}});
  target->setActive(state);
}

void PanelManager::describe(fb::TypeBuilder<PanelManager>& type) {
  type.name("PanelManager")
      .field("homePanel", &PanelManager::homePanel)
      .field("hudPanel", &PanelManager::hudPanel)
      .field("levelCompletePanel", &PanelManager::levelCompletePanel)
      .field("gameOverPanel", &PanelManager::gameOverPanel)
      .field("chestPanel", &PanelManager::chestPanel);
}
