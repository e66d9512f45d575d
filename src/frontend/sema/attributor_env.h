// The environment of the code the attributor is working on; shared by the
// attributor's source files only.
#pragma once

#include <memory>
#include <vector>

#include "frontend/sema/attributor.h"

namespace frontend {

struct Attributor::LambdaFrame {
  std::vector<const JType*> returns;  // types of the values returned
  bool returnsValue = false;
};

struct Attributor::Env {
  const SourceFile* file = nullptr;
  a_reference_type* type = nullptr;  // the innermost class
  a_method* method = nullptr;        // the method or constructor, if any
  bool isStatic = false;             // no "this" here
  a_scope* scope = nullptr;          // the innermost scope
  const JType* returnType = nullptr;  // of the method, or of the lambda's function
  LambdaFrame* lambda = nullptr;     // the lambda whose body this is
  const JType* yieldTarget = nullptr;          // of the switch expression around
  std::vector<const JType*>* yields = nullptr;  // its values' types
  std::vector<a_label*> labels;      // labels of the enclosing statements
  Env* outer = nullptr;              // the code around a local class

  // An environment for a nested scope of the same code.
  Env nested(a_scope* inner) const {
    Env e = *this;
    e.scope = inner;
    return e;
  }
};

// One argument of a call as attributed before the method is chosen.
struct CallArgument {
  const ast::Expr* syntax = nullptr;
  an_expr* expr = nullptr;
  const JType* type = nullptr;  // null while pending (lambda, method reference)
  int lambdaArity = -1;         // lambdas: number of parameters
  bool isMethodReference = false;
  // Method references: the numbers of parameters a function may have for
  // some method of that name to fit (empty: not known).
  std::vector<std::size_t> referenceArities;
  bool exactReference = false;  // one method (or constructor) it may refer to, not generic
  // A generic call or diamond creation with lambdas among its arguments:
  // attributed once the method is chosen, with its parameter as target.
  bool isPolyCall = false;
  const JType* estimate = nullptr;  // a poly call's erased result, when its receiver tells it
  // A poly call prepared up to its method: its result type, with its own
  // inference variables open, is known before it is finished.
  std::shared_ptr<Attributor::PendingCall> pending;
};

struct Attributor::CallSite {
  std::u16string_view name;
  const JType* receiver = nullptr;  // type searched for members (null: none)
  std::vector<CallArgument> arguments;
  std::vector<const JType*> typeArguments;  // written: this.<T>m()
  std::vector<const TypeVariable*> classVariables;  // new C<>(...): C's variables, inferred too
  std::uint32_t offset = 0;
};

struct Attributor::Candidate {
  a_method* method = nullptr;
  a_reference_type* declaring = nullptr;
  std::vector<const JType*> formals;  // seen from the receiver, method type variables open
  std::vector<const TypeVariable*> open;  // inference variables of this call
  const JType* result = nullptr;
  bool varargs = false;  // applicable only by variable arity
  int phase = 0;
};

struct Attributor::PendingCall {
  const ast::MethodCall* call = nullptr;  // a method call; else an instance creation
  an_expr* e = nullptr;                   // set once prepared
  CallSite site;
  std::vector<Candidate> candidates;  // the chosen one first
  a_method* chosen = nullptr;
  bool receiverKnown = true;
  a_reference_type* cls = nullptr;  // creations: the class whose constructor is called
  std::uint32_t offset = 0;

  // The chosen method's result, its type arguments still open.
  const JType* result() const { return chosen != nullptr ? candidates.front().result : nullptr; }
};

}  // namespace frontend
