#pragma once
// A cache of one kind of resource by path.
#include <memory>
#include <string>

template <class T>
class IBaseResourceFactory {
 public:
  virtual ~IBaseResourceFactory() = default;
  virtual std::shared_ptr<T> GetSingleResources(const std::string& resourcePath) = 0;
};
