export * from './annotationContainers';
export * from './annotationRecords';
export * from './annotationVersion';
export * from './createEmptyAnnotation';
export * from './userPrefState';
export * from './comment';
export * from './annotationRights';
