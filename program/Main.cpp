// The entry point of `application`: connects one run of the program to the
// process's standard streams, signals and exit status.

#include <signal.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "AnswerWriter.h"
#include "FdStream.h"
#include "Interrupt.h"
#include "LineReader.h"
#include "Program.h"
#include "TextDecoding.h"

int main(int argc, char** argv) {
  using namespace taskary;
  // A reader that goes away shows as a failed write, not as a killing signal.
  ::signal(SIGPIPE, SIG_IGN);
#if defined(__GLIBC__)
  // Large buffers come from the heap and stay there once freed, to be
  // reused: each fresh one would cost a page fault for every page it
  // touches, and a run frees and takes many (a search's list, a word's
  // growing postings).
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  const int interrupts = watchInterrupts();

  FdSource standardInput(STDIN_FILENO, interrupts);
  FdSink standardOutput(STDOUT_FILENO, interrupts);
  FdSink standardError(STDERR_FILENO);
  LineReader input(standardInput);
  AnswerWriter output(standardOutput, isTerminal(STDOUT_FILENO));
  try {
    return runProgram(programName(argc, argv), localeEncoding(), input, output, standardError);
  } catch (const Interrupted&) {
    endByInterrupt();
  }
}
