/*
 * Defines the port-writer interface's virtual destructor out of line, defaulted.
 */
#include "runtime/PortWriter.h"

// Defaulted because the interface has no fields of its own to release.
PortWriter::~PortWriter() = default;
