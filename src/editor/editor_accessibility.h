// The editor's accessibility interface, chosen by whether an assistive
// technology is listening.
#pragma once

namespace travik {

/// Makes editors get a plain widget interface while no assistive technology
/// is active, and QScintilla's text interface from the moment one is. Once
/// per process; the first Editor calls it.
void installEditorAccessibility();

/// Whether an assistive technology is active, as the platform last said.
bool assistiveTechnologyListens();

}  // namespace travik
