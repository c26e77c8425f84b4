export * from './targets';
export * from './hosts';
