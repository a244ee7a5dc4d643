#pragma once
/// A name kept from the original design: docs/names.md says what it is.
class UpBellManager {};
