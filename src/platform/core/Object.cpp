/*
 * Numbers objects upwards from 1 and creates the token whose expiry tells a Ref its target is
 * gone.
 */
#include "platform/core/Object.h"

namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), life_(std::make_shared<int>(0)) {}

Object::~Object() = default;
