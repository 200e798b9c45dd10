#pragma once
// Base of a scene component with one static instance, set when it is created.
#include "engine/core/object.h"

template <class T>
class SingletonTemplate : public engine::Component {
 public:
  static inline T* _instance = nullptr;
  static T* Instance() { return _instance; }

  void onCreate() override { _instance = static_cast<T*>(this); }
  void onDestroy() override {
    if (_instance == static_cast<T*>(this)) _instance = nullptr;
  }
};
