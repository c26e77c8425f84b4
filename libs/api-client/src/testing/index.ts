export * from './scriptedFetch';
export { routeFetchTo } from './networkSetup';
