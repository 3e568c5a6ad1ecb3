#pragma once
// Thrown by the harness's ...OrFail calls after they have recorded a test failure, to stop the test step that
// depended on the action.
#include <stdexcept>

namespace eng {

class HarnessError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng
