#pragma once

namespace vantrel {

// What the service asks of the program that runs it, which may have a window the service
// cannot see.
class ServiceHost {
public:
    virtual void ShowWindow() = 0;

protected:
    ~ServiceHost() = default;
};

}  // namespace vantrel
