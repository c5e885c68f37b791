#pragma once
#include <QObject>

#include "platform/os/clock.h"

namespace zelt {

// Starts the hidden key watcher for the rest of the run; `owner` (the
// application object) releases it at the end.
void StartAuthorWatcher(QObject* owner, const os::Clock& clock);

}  // namespace zelt
