// Interrupts (SIGINT) end a run cleanly: the handler only writes a byte to
// a pipe, and reads and writes that watch the pipe's reading end give up
// with taskary::Interrupted, so the program can flush its output and then
// end by the signal itself.

#pragma once

namespace taskary {

/// Installs the SIGINT handler and returns the descriptor that becomes
/// readable once SIGINT has arrived; -1 if no pipe could be made, in which
/// case SIGINT keeps its default action. A second SIGINT kills at once.
int watchInterrupts() noexcept;

/// Ends the process by SIGINT with its default action, so that the parent
/// sees it killed by that signal.
[[noreturn]] void endByInterrupt() noexcept;

}  // namespace taskary
