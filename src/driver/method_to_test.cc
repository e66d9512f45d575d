// Class part of a -test_method couple.
#include "driver/method_to_test.h"

#include "driver/selection_text.h"

RString MethodToTest::GetClassName() const { return selection_text::classPart(_method); }
