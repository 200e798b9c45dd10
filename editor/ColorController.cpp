/*
 * Each click sends the id held at that moment, so SetId still counts after onCreate.
 */
#include "editor/ColorController.h"

void ColorController::onCreate() {
  m_Button = object()->getComponent<engine::Button>();
  if (m_Button)
    m_Button->onClick.addListener(
        [this] { object()->sendMessageUpwards("GetColorMessage", engine::Value(id)); });
}
