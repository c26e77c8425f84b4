export * from './appModules';
export * from './cloudBooks';
export * from './codec';
export * from './converters';
export * from './dto';
export * from './readerConstants';
export * from './readerRecords';
export * from './requests';
