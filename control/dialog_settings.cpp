#include "control/dialog_settings.h"

DialogSettings &ThreadSettings() {
  thread_local DialogSettings settings;
  return settings;
}
