// The assessment records and their rules, free of any view: schemas with their defaults, the element
// types, the tree, section requirements, marks, answers, outcome words, errors and the service contract.
// Nothing here reads a build setting or the DOM, so the local servers' tests check answers against it.
export * from './elementTypes';
export * from './ids';
export * from './uploadSchemas';
export * from './elementSchemas';
export * from './assessmentSchemas';
export * from './attemptSchemas';
export * from './tree';
export * from './marks';
export * from './requirements';
export * from './answers';
export * from './criteria';
export * from './outcomes';
export * from './errors';
export * from './contract';
export { withoutDefaults } from './partialBodies';
