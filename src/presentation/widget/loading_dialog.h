#pragma once
// The modal progress indicator. There is one slot for the whole module: a second show while one
// is up does nothing, and the first hide removes it, whichever screen asked.

namespace corvela {

class Navigator;

class LoadingDialog
{
public:
    // Puts the indicator on top of `navigator` unless one is already shown. It ignores taps
    // outside and refuses the system back action.
    static void show(Navigator &navigator);
    // Removes the indicator's own route wherever it is in its stack; harmless when none is shown.
    static void hide();
    static bool isShowing();
};

} // namespace corvela
