#include "core/values/refcounted.h"

RefCounted::~RefCounted() = default;
