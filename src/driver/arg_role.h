// The role of a file or class entry of the run selections: what the driver
// does with it. The numbers are stable; entries are compared by role.
#pragma once

enum _T_ARG : int {
  ARG_NONE = 0,      // default entries: nothing is done with them
  ARG_SOURCE = 1,    // a source file named plainly on the command line
  ARG_STUB = 2,      // a stub is generated (-stub_class, typical mode)
  ARG_TEST = 3,      // a test case is generated (-test_class)
  ARG_ANALYZED = 4,  // found by the analysis or by typical mode
};
