#pragma once
// One page of the collection's page strip: the character's name and its unlocked count.
#include "data/tables/PartTypes.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

class CollectionPageController : public engine::Component {
 public:
  CharcterType charcterType = CharcterType::Ridad;  // template value
  engine::Text* txt_Name = nullptr;
  engine::Text* txt_Num = nullptr;
  int num = 0;

  void SetNum(int shown, int sumNum);

 private:
  bool found_ = false;
};
