// A shared library that loads but has no WizardShow. The host tests put it,
// under the dialog library's versioned name, first on the loader's search
// path: it stands in for whatever copy the system holds, so a test sees which
// copy the host took and what it says when none beside it will do.
extern "C" __attribute__((visibility("default"))) int libraryWithoutWizard()
{
    return 0;
}
