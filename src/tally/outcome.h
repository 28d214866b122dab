#pragma once
// How a long operation ended: the walk, reading and writing a results file, a comparison.

namespace tally {

enum class [[nodiscard]] Outcome{
    Done,       // the operation did its work; the result holds what it made
    Cancelled,  // the user stopped it (Cancel, a dialog cancelled, a question answered No)
    Failed,     // it stopped on an error, after the message box that said why
};

}  // namespace tally
