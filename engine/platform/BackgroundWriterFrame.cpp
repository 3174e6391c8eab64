/*
 * Runs the finished writes' completions on whichever writer Main() returns at that moment.
 */
#include "engine/platform/BackgroundWriterFrame.h"

#include "engine/platform/BackgroundWriter.h"

namespace engine {

void BackgroundWriterFrame::BeginFrame() { BackgroundWriter::Main().DeliverCompleted(); }

}  // namespace engine
